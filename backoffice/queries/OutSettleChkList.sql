-- "交收复核": the review records of the pending settlements, today's and history's.
-- Rows of combinations the caller holds a right "1", "2" or "3" on (account, unit or combination
-- layer) and of his own business classes (none: all); the search terms come as condition parts.
select c.l_serial_no, c.l_date, c.l_time, c.l_settle_flag, c.c_deal_type, c.en_occur_balance,
       c.en_occur_balance en_settle_balance, c.l_subject_no, u.vc_subject_name, c.en_subject_balance,
       c.l_occur_amount, c.l_operator_no, c.vc_remark, c.c_check_status, c.l_check_operator, c.l_check_date,
       c.l_check_time, c.l_original_settle_date, c.l_deferred_settle_date, c.vc_deferred_remark,
       case when nvl(c.l_trade_date, 0) = 0 then p.l_trade_date else c.l_trade_date end l_trade_date,
       case when nvl(c.en_price, 0) = 0 then p.en_price else c.en_price end en_price,
       p.l_fund_id, p.l_basecombi_id, p.c_market_no, p.vc_inter_code, p.c_entrust_direction, p.c_cash_direction,
       p.vc_original_no, p.vc_currency_no, p.c_settle_type, nvl(p.c_gx_cash_linked_status, '0') c_gx_cash_linked_status,
       p.l_busin_flag, p.c_cashsettle_flag, p.l_trade_rival_no, p.c_status PSStatus, '0' vc_report_code, a.l_asset_id,
       case when p.l_busin_flag in (40901, 40902, 41201, 41202, 40905, 40906, 40911, 40912, 72571) then
              nvl((select case when nvl(b.vc_original_deal_no, '####') = '####' then b.vc_deal_no
                               else b.vc_original_deal_no end
                     from tbankrealdeal b
                    where b.l_date = p.l_trade_date and b.l_serial_no = to_number(p.vc_original_no)), '')
            else '' end vc_deal_no,
       case when p.l_busin_flag in (40222, 40223, 40224, 40225, 40232) then
              nvl((select to_char(d.vc_receipt_no) from tdepositreceipt d
                    where d.l_confirm_no = to_number(substr(p.vc_original_no, 1, length(p.vc_original_no) - 2))
                      and d.l_deposit_confirm_no = to_number(substr(p.vc_original_no, length(p.vc_original_no) - 1, 2))), '')
            when p.l_busin_flag = 40227 then
              nvl((select to_char(d.vc_receipt_no) from tdepositreceipt d
                    where d.l_confirm_no = to_number(p.vc_original_no) and d.l_deposit_confirm_no = 1), '')
            else '' end vc_deposit_no,
       0 b_check_flag
  from (select x.l_serial_no, x.l_fund_id, x.l_basecombi_id, x.c_market_no, x.vc_inter_code, x.c_entrust_direction,
               x.c_cash_direction, x.c_busin_class, x.vc_original_no, x.l_trade_date, x.en_price, x.vc_currency_no,
               x.c_settle_type, x.c_gx_cash_linked_status, x.c_status, x.l_busin_flag, x.c_cashsettle_flag,
               x.l_trade_rival_no
          from tpendsettle x where exists (select 1 from tchecksettle k where k.l_serial_no = x.l_serial_no)
        union
        select h.l_serial_no, h.l_fund_id, h.l_basecombi_id, h.c_market_no, h.vc_inter_code, h.c_entrust_direction,
               h.c_cash_direction, h.c_busin_class, h.vc_original_no, h.l_trade_date, h.en_price, h.vc_currency_no,
               h.c_settle_type, h.c_gx_cash_linked_status, h.c_status, h.l_busin_flag, h.c_cashsettle_flag,
               h.l_trade_rival_no
          from thispendsettle h where exists (select 1 from tchecksettle k where k.l_serial_no = h.l_serial_no)) p
  join tchecksettle c on c.l_serial_no = p.l_serial_no
  join tcombi f on f.l_combi_id = p.l_basecombi_id
  join tasset a on a.l_asset_id = f.l_asset_id
  left join tsubjectdefine u on u.vc_subject_no = to_char(c.l_subject_no)
  join (select nvl((select vc_busin_classes from toperator where l_operator_no = :caller_operator_no), '') classes
          from dual) pm on 1 = 1
 where (pm.classes is null or pm.classes = '' or instr(pm.classes, p.c_busin_class) > 0)
   and exists (select 1 from topfundright r where r.l_operator_no = :caller_operator_no
                  and (instr(r.vc_rights, '1') > 0 or instr(r.vc_rights, '2') > 0 or instr(r.vc_rights, '3') > 0)
                  and ((r.c_layer = '1' and r.l_fund_id = f.l_fund_id) or (r.c_layer = '2' and r.l_asset_id = f.l_asset_id)
                       or (r.c_layer = '3' and r.l_combi_id = f.l_combi_id)))
   {conditions}
 order by c.c_check_status, c.l_serial_no desc
