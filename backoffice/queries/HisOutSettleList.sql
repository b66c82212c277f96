-- "历史交收查询": past days' pending settlements, their instructions from the history; the
-- confirmations and deals they came from as they stand.
-- Rows the caller may settle or see: combinations he holds right "1" or "2" on (at the account,
-- unit or combination layer), business classes of his own (none: all); the business the desk is
-- configured to settle. The desk's status, search and unprinted terms come as condition parts;
-- no status box gives "(1=0)".
-- The instruction behind a record is joined by its number as text (instr_key, a text column of the
-- distinct sources), so the join finds it by an index instead of reading them for every record.
select a.l_serial_no, a.l_date, 0 b_check_flag,
       case when nvl(ins.l_settle_lock_operator, 0) > 0 then 1 else 0 end b_lock_flg,
       nvl(a.vc_inter_code, ' ') vc_inter_code, nvl(a.c_cash_direction, '0') c_cash_direction,
       a.vc_inter_code vc_stock_name, a.vc_inter_code vc_report_code,
       '' vc_international_code, '' vc_ric_code, '' vc_sedol_code, '' vc_cusip_code, '' vc_bloomberg_code,
       a.l_busin_flag, nvl(a.c_entrust_direction, '!') c_entrust_direction, a.l_fund_id, a.l_basecombi_id,
       s.l_asset_id, p.c_trustee C_TRUSTEE, nvl(s.c_trust, '0') c_trust, a.c_market_no,
       nvl(a.l_trade_date, 0) l_trade_date, a.l_settle_date, a.en_settle_balance, a.l_settle_amount,
       nvl(a.c_cashsettle_flag, '0') c_cashsettle_flag, nvl(a.c_stocksettle_flag, '0') c_stocksettle_flag,
       nvl(a.c_settle_type, '0') c_settle_type, a.vc_original_no, a.C_BUSIN_PRO_TYPE, a.vc_currency_no,
       nvl(a.c_asset_settle_flag, '0') c_asset_settle_flag, nvl(a.c_clear_speed, '0') c_clear_speed,
       a.l_trade_rival_no, t.c_inside_appraise, a.vc_stockholder_id, nvl(a.l_paper_no, 0) l_paper_no,
       o.c_settle_process, b.vc_bank_name vc_custodian_name, a.c_busin_class, a.en_price, a.vc_remark,
       a.c_cash_enable_change_flag, a.c_cash_status cCashStatus, n.l_target_fund, n.l_target_asset,
       case when a.l_busin_flag in (40101, 40102) then n.l_busin_flag else a.l_busin_flag end l_old_busin_flag,
       nvl(ins.vc_deal_no, '') vc_deal_no, a.l_cash_enable_change_date, a.c_enable_change_point, c.c_busin_type,
       a.c_invest_type, ins.l_inst_operator, ins.l_date l_deal_date, ins.l_trader_no,
       nvl(ins.l_daily_instruction_no, 0) l_daily_instruction_no, nvl(ins.vc_source_no, 0) vc_source_no,
       nvl(ins.l_index_daily_modify, 0) l_index_daily_modify, nvl(ins.c_instruction_status, '0') c_instruction_status,
       case when pm.p40711 = '1' then e.vc_trust_account else s.vc_bank_account end VC_BANK_ACCOUNT,
       case when pm.p40711 = '1' then e.vc_account_name else s.vc_account_name end vc_account_name,
       case when pm.p40711 = '1' then e.vc_bank_name else s.vc_bank_name end vc_bank_name,
       case when pm.p60301 = '1' then nvl(a.c_gx_cash_linked_status, '0') else '0' end c_gx_cash_linked_status,
       a.c_status PSstatus,
       case when a.l_busin_flag in (40222, 40223, 40224, 40225, 40232) then
              nvl((select to_char(d.vc_receipt_no) from tdepositreceipt d
                    where d.l_confirm_no = to_number(substr(a.vc_original_no, 1, length(a.vc_original_no) - 2))
                      and d.l_deposit_confirm_no = to_number(substr(a.vc_original_no, length(a.vc_original_no) - 1, 2))), '')
            when a.l_busin_flag = 40227 then
              nvl((select to_char(d.vc_receipt_no) from tdepositreceipt d
                    where d.l_confirm_no = to_number(a.vc_original_no) and d.l_deposit_confirm_no = 1), '')
            else '' end sDepositNo,
       case when pm.p40417 <> '1' then 0
            when a.c_market_no = '8' and a.l_busin_flag = 40227 then 0
            when a.c_market_no = '5' and a.c_settle_type = '3' then 1
            when a.l_busin_flag = 41202 and pm.p60071 = '1' then 1
            when a.l_busin_flag in (71903, 71909) and e.c_tasettle_type = '1'
                 and (select nvl(sum(x.en_settle_balance * case x.c_cash_direction when '1' then 1 when '2' then -1 else 0 end), 0)
                        from thispendsettle x
                       where x.c_status = '1' and x.l_busin_flag in (71902, 71903, 71909)
                         and x.l_settle_date = a.l_settle_date and x.l_fund_id = a.l_fund_id) > 0 then 0
            when a.c_cash_direction = '2' then 1
            else 0 end needPrint,
       e.c_groupfa, nvl(s.c_trust, '0') c_asset_trust
  from thispendsettle a
  join (select nvl((select vc_value from tsysparameter where l_serial_no = 40711), '2') p40711,
               nvl((select vc_value from tsysparameter where l_serial_no = 60301), '0') p60301,
               nvl((select vc_value from tsysparameter where l_serial_no = 60071), '0') p60071,
               nvl((select vc_value from tsysparameter where l_serial_no = 60288), '0') p60288,
               nvl((select vc_value from tsysparameter where l_serial_no = 40417), '0') p40417,
               nvl((select vc_busin_classes from toperator where l_operator_no = :caller_operator_no), '') classes
          from dual) pm on 1 = 1
  join tfundinfo e on a.l_fund_id = e.l_fund_id
  join tcombi f on a.l_basecombi_id = f.l_combi_id
  join tasset s on s.l_asset_id = f.l_asset_id
  join tbusinflag c on a.l_busin_flag = c.l_busin_flag
  join totcdeskconfig o on o.l_busin_flag = a.l_busin_flag and o.c_market_no = a.c_market_no
                       and o.c_busin_class = a.c_busin_class and (o.c_cahsettle_flag = '1' or o.c_secrsettle_flag = '1')
  left join ttraderival t on t.l_rival_id = a.l_trade_rival_no
  left join tbondproperty p on p.vc_inter_code = a.vc_inter_code
  left join tbankinfo b on b.l_bank_no = case when pm.p40711 = '1' then nvl(e.l_local_custodian, 0)
                                              else nvl(s.l_local_custodian, 0) end
  left join (select distinct u.*, cast(u.l_instr_no as varchar2(20)) instr_key from (
             select distinct nvl(o.l_date, 0) l_date, nvl(o.l_date, 0) l_date2, nvl(o.l_confirm_no, 0) l_instr_no,
                      nvl(o.l_daily_instruction_no, 0) l_daily_instruction_no, ' ' vc_deal_no,
                      nvl(o.l_operator_no, 0) l_trader_no, nvl(i.l_settle_lock_operator, 0) l_settle_lock_operator,
                      nvl(i.l_index_daily_modify, 0) l_index_daily_modify, nvl(i.c_instruction_status, '0') c_instruction_status,
                      nvl(i.vc_source_no, 0) vc_source_no, nvl(i.l_operator_no, 0) l_inst_operator
                 from toutconfirm o
                 left join thisinstruction i on i.l_daily_instruction_no = o.l_daily_instruction_no and i.l_date = o.l_date
                                  and i.l_index_daily_modify = o.l_index_daily_modify
               union
               select nvl(b.l_date, 0), nvl(b.l_second_settle_date, 0), nvl(b.l_serial_no, 0),
                      nvl(b.l_daily_instruction_no, 0),
                      nvl(case when b.vc_original_deal_no is null then b.vc_deal_no else b.vc_original_deal_no end, ' '),
                      nvl(i.l_operator_no, 0), nvl(i.l_settle_lock_operator, 0), nvl(i.l_index_daily_modify, 0),
                      nvl(i.c_instruction_status, '0'), nvl(i.vc_source_no, 0), nvl(i.l_operator_no, 0)
                 from tbankrealdeal b
                 left join thisinstruction i on i.l_daily_instruction_no = b.l_daily_instruction_no
                                  and i.l_index_daily_modify = b.l_index_daily_modify and i.l_date = b.l_date
               union
               select nvl(r.l_date, 0), nvl(r.l_date, 0), nvl(r.l_realdeal_serial_no, 0), nvl(r.l_daily_instruction_no, 0),
                      ' ', nvl(i.l_operator_no, 0), nvl(i.l_settle_lock_operator, 0), nvl(i.l_index_daily_modify, 0),
                      nvl(i.c_instruction_status, '0'), nvl(i.vc_source_no, 0), nvl(i.l_operator_no, 0)
                 from trealdeal r
                 join thisinstruction i on i.l_daily_instruction_no = r.l_daily_instruction_no
                             and i.l_index_daily_modify = r.l_index_daily_modify and i.l_date = r.l_date) u) ins
         on a.vc_original_no = ins.instr_key
        and nvl(a.l_trade_date, 0) = case when a.c_market_no = '5' and a.c_entrust_direction in ('7', '8')
                                          then ins.l_date2 else ins.l_date end
  left join (select x.l_serial_no l_pend_serial, nb.l_busin_no, nb.c_check_status, x.l_busin_flag l_busin_flag2,
                    nb.l_busin_flag, nb.l_target_fund, nb.l_target_asset
               from tnoninvestbusiness nb, thispendsettle x,
                    (select nvl((select vc_value from tsysparameter where l_serial_no = 60288), '0') v from dual) q
              where x.vc_original_no = to_char(nb.l_busin_no)
                and ((q.v <> '0' and x.c_busin_class = 'M' and nb.c_check_status in ('2', '3'))
                     or (q.v = '0' and x.l_busin_flag in (40101, 40102)))) n
         on n.l_pend_serial = a.l_serial_no and a.vc_original_no = to_char(n.l_busin_no) and a.l_busin_flag = n.l_busin_flag2
 where (pm.p60288 <> '1' or a.c_busin_class <> 'M' or n.c_check_status in ('2', '3'))
   and (pm.classes is null or pm.classes = '' or instr(pm.classes, a.c_busin_class) > 0)
   and a.l_basecombi_id in (select k.l_combi_id from tcombi k where exists (
         select 1 from topfundright r where r.l_operator_no = :caller_operator_no
            and (instr(r.vc_rights, '1') > 0 or instr(r.vc_rights, '2') > 0)
            and ((r.c_layer = '1' and r.l_fund_id = k.l_fund_id) or (r.c_layer = '2' and r.l_asset_id = k.l_asset_id)
                 or (r.c_layer = '3' and r.l_combi_id = k.l_combi_id))))
   {conditions}
 order by a.l_serial_no DESC, a.vc_original_no DESC
