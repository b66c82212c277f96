-- "新监控平仓": the company's loan units with total assets (cash and positions) and their status
-- by the lines: -2 at or under the stop line, -1 at or under the warning line, else 0. The
-- comparison value of the margin type (2) is the assets less the loan. A borrower of several
-- units gets a summary row (unit and account -1) over their sums, compared as absolute lines.
-- The fields the window computes come as the typed zeros of tloanmonitorcalc; the advanced
-- conditions narrow the outer rows.
select x.*, c.djzc, c.dcmptotalvalue, c.en_warn_consult, c.en_stop_consult, c.c_op_status,
       x.l_trade_operatorno l_operator_no, c.en_stock_ratio, c.en_zyk, c.en_rem_guarantee_fund, c.en_risk_ratio,
       c.en_last_warningvalue
  from tloanmonitorcalc c, (
  select v.l_asset_id, v.l_fund_id, v.vc_asset_name, v.c_status, v.c_loan_status, v.c_stock_opright,
         v.l_trade_operatorno, v.l_borrower_id, v.vc_borrower_name, v.vc_phone, v.vc_comment, v.c_rate, v.c_deal_flag,
         v.c_group_flag, v.c_warn_type, v.en_warning_value, v.en_stop_value, v.en_cur_loan, v.en_begin_asset,
         v.en_current_cash, v.en_zhsz, v.vc_rights, v.c_operator_status, v.dtotalasset,
         case when v.n_cmp <= v.en_stop_value then '-2' when v.n_cmp <= v.en_warning_value then '-1' else '0' end c_asset_status
    from (
    select u.*, u.en_current_cash + u.en_zhsz dtotalasset,
           case when u.c_warn_type = '2' then u.en_current_cash + u.en_zhsz - u.en_cur_loan
                else u.en_current_cash + u.en_zhsz end n_cmp
      from ({@_LoanUnits}) u
    union all
    select -1, -1, '汇总', '1', '1', max(g.c_stock_opright), min(g.l_trade_operatorno), g.l_borrower_id,
           max(g.vc_borrower_name), max(g.vc_phone), max(g.vc_comment), max(g.c_rate), max(g.c_deal_flag),
           max(g.c_group_flag), '4', sum(g.en_warning_value), sum(g.en_stop_value), sum(g.en_cur_loan),
           sum(g.en_begin_asset), sum(g.en_current_cash), sum(g.en_zhsz),
           case when min(instr(g.vc_rights, '2')) > 0 then '12' else '1' end, max(g.c_operator_status),
           sum(g.en_current_cash + g.en_zhsz), sum(g.en_current_cash + g.en_zhsz)
      from ({@_LoanUnits}) g
     group by g.l_borrower_id
    having count(*) > 1) v) x
 where c.l_row = 1 {conditions}
 order by x.l_borrower_id, x.l_asset_id
