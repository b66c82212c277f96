-- "监控平仓": one row per watched loan unit that the asking operator holds a right on (on its
-- account or on the unit itself), with the status by its lines as for "新监控平仓" but no borrower
-- summaries, group flag or warning difference. The status item and the advanced conditions
-- narrow the outer rows.
select x.*, c.djzc, c.dcmptotalvalue, c.en_warn_consult, c.en_stop_consult, c.c_op_status,
       x.l_trade_operatorno l_operator_no, c.en_stock_ratio, c.en_zyk, c.en_rem_guarantee_fund, c.en_risk_ratio
  from tloanmonitorcalc c, (
  select v.l_asset_id, v.l_fund_id, v.vc_asset_name, v.c_status, v.c_loan_status, v.c_stock_opright,
         v.l_trade_operatorno, v.l_borrower_id, v.vc_borrower_name, v.vc_phone, v.vc_comment, v.c_rate, v.c_deal_flag,
         v.c_warn_type, v.en_warning_value, v.en_stop_value, v.en_cur_loan, v.en_begin_asset,
         v.en_current_cash, v.en_zhsz, v.vc_rights, v.c_operator_status, v.dtotalasset,
         case when v.n_cmp <= v.en_stop_value then '-2' when v.n_cmp <= v.en_warning_value then '-1' else '0' end c_asset_status
    from (
    select u.*, u.en_current_cash + u.en_zhsz dtotalasset,
           case when u.c_warn_type = '2' then u.en_current_cash + u.en_zhsz - u.en_cur_loan
                else u.en_current_cash + u.en_zhsz end n_cmp
      from ({@_LoanUnits}) u
     where exists (select 1 from topfundright r
                    where r.l_operator_no = :l_operator_no and r.l_fund_id = u.l_fund_id and instr(r.vc_rights, '1') > 0
                      and (r.c_layer = '1' or (r.c_layer = '2' and r.l_asset_id = u.l_asset_id)))) v) x
 where c.l_row = 1 {conditions}
 order by x.l_asset_id
